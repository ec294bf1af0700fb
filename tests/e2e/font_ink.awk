# font_ink.awk: where the built-in font puts ink for a text, read from the
# font's own source (platform/font_data.cpp), so that a check can find the
# text in a screenshot without trusting the program's drawing.
#   awk -v text="Yes" -f font_ink.awk platform/font_data.cpp
# prints "x y" for every inked pixel, the text's top-left cell corner at 0 0.
BEGIN {
    for (i = 32; i < 127; i++) code[sprintf("%c", i)] = i
    glyph = 31
}
# A glyph opens with its advance: {5,  // ' '   (printable ASCII, in order)
glyph < 126 && /^ *\{[0-9]+,/ {
    glyph++
    line = $0
    sub(/^ *\{/, "", line)
    advance[glyph] = line + 0
    row = 0
    next
}
glyph > 31 && row < 16 && match($0, /"[.#]+"/) {
    rows[glyph, row++] = substr($0, RSTART + 1, RLENGTH - 2)
}
END {
    x = 0
    for (i = 1; i <= length(text); i++) {
        c = code[substr(text, i, 1)]
        for (r = 0; r < 16; r++)
            for (k = 1; k <= advance[c]; k++)
                if (substr(rows[c, r], k, 1) == "#") print x + k - 1, r
        x += advance[c]
    }
}
