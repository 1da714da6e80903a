# Warnings for the project's own targets; third-party headers come in as SYSTEM.
function(kestrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
  # The same check under each compiler's name for it (clang builds the fuzz harnesses).
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
  else()
    # GCC 12 at -O3 reports std::string's own copies as overlapping (a known false
    # positive of its inliner); the check finds nothing real in this code.
    target_compile_options(${target} PRIVATE -Wshadow=local -Wno-restrict)
  endif()
endfunction()
