# Compiler cache, warnings and sanitizers shared by every target of the tree.
find_program(QM_CCACHE ccache)
if(QM_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QM_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QM_CCACHE})
endif()

# g++ 12 reports false -Wrestrict overlaps inside std::string when optimising (GCC bug
# 105329), so that one warning stays off.
set(QM_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND QM_WARNINGS -Wno-restrict)
endif()

option(QM_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QM_SANITIZE)
  set(QM_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${QM_SANITIZER_FLAGS})
  add_link_options(${QM_SANITIZER_FLAGS})
  # Programs and test executables link at fixed addresses: a position-independent
  # sanitized executable spends much of its start applying a million relocations.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# The tsan preset: ThreadSanitizer over the Qt-free targets that run threads (the editor's
# reference list loaders and the print-preparation exports they call).
option(QM_TSAN "Build with ThreadSanitizer" OFF)
if(QM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzz preset: every library instrumented for libFuzzer's coverage, with both
# sanitizers; the fuzz targets themselves link libFuzzer's main.
option(QM_FUZZ "Build the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan)" OFF)
if(QM_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
