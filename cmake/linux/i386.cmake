# The Linux programs for 32-bit PCs (Debian i386: i686 on).
set(TARGET_PROCESSOR i686)
set(TARGET_TRIPLET i686-linux-gnu)
set(TARGET_FLAGS "-march=i686")
set(DEBIAN_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/clang_target.cmake)
