# The Linux programs for 64-bit ARM (Debian arm64: Raspberry Pi 3 on).
set(TARGET_PROCESSOR aarch64)
set(TARGET_TRIPLET aarch64-linux-gnu)
set(TARGET_FLAGS "")
set(DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/clang_target.cmake)
