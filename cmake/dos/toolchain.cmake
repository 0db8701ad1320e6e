# Real-mode DOS .COM programs from the host's own GCC: 16-bit code (386 or later), linked bare.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
# No libc to link test programs against while CMake probes the compiler.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Arguments in registers and small structs returned in EAX: the assembly parts (gate.S, crt0.S)
# are written for exactly this convention.
set(DOS_CODE_FLAGS "-m16 -march=i386 -mregparm=3 -freg-struct-return -mpreferred-stack-boundary=2 \
-mno-mmx -mno-sse -fomit-frame-pointer")
set(CMAKE_CXX_FLAGS_INIT "${DOS_CODE_FLAGS} -ffreestanding -fno-exceptions -fno-rtti -fno-pic \
-fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector -nostdlib \
-ffunction-sections -fdata-sections -Os")
set(CMAKE_ASM_FLAGS_INIT "-m16")

# The linker script of a .COM, which lays out what the runtime in dos_runtime/ expects.
get_filename_component(DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../../dos_runtime/com.ld
  ABSOLUTE)
set(CMAKE_CXX_LINK_EXECUTABLE
    "ld -m elf_i386 -T ${DOS_LINKER_SCRIPT} --gc-sections --no-warn-rwx-segments -Map=<TARGET>.map <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
