# CI's sanitizer pass (MEADOW_PCH=ON) parses the standard headers that nearly every file of a
# target includes once per target instead of once per file: about a fifth of a library file's
# compile under the sanitizers, a third of a test file's with GoogleTest. Off by default: ccache
# cannot cache a file compiled with a precompiled header, in an optimised build g++ 12 then warns
# of array bounds inside libstdc++'s string code, and without it every file must name its own
# includes.
option(MEADOW_PCH "Precompile the common standard headers of each library and test program" OFF)
set(MEADOW_PCH_HEADERS <algorithm> <functional> <map> <memory> <string> <vector>)

# meadow_precompile(TARGET [HEADER...]): the common headers and the given ones, when MEADOW_PCH.
function(meadow_precompile target)
    if(MEADOW_PCH)
        target_precompile_headers(${target} PRIVATE ${MEADOW_PCH_HEADERS} ${ARGN})
    endif()
endfunction()
