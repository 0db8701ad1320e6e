# The Linux programs for 32-bit ARM with hard float (Debian armhf: ARMv7, Raspberry Pi 2 on).
set(TARGET_PROCESSOR arm)
set(TARGET_TRIPLET arm-linux-gnueabihf)
set(TARGET_FLAGS "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard -mthumb")
set(DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/clang_target.cmake)
