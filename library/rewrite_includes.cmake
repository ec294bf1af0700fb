# Copies a public header to its installed place, with its includes of other
# runtime and platform headers ("runtime/...", "platform/...") turned into
# includes of the installed ones (<rockhail/runtime/...>), so that a program
# needs nothing on its include path beyond the prefix's include directory.
# Usage: cmake -D IN=source.h -D OUT=installed.h -P rewrite_includes.cmake
file(READ "${IN}" text)
string(REGEX REPLACE "#include \"((runtime|platform)/[^\"]+)\"" "#include <rockhail/\\1>" text "${text}")
# The umbrella headers sit at the top: library/runtime.h is <rockhail/runtime.h>.
string(REGEX REPLACE "#include \"library/([^\"]+)\"" "#include <rockhail/\\1>" text "${text}")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
