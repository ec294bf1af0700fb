// assetgen: draws and synthesises the game's 27 pictures and sounds.
//
//   assetgen OUTPUT_DIR [--sheet SHEET.png [--scale N] [--only FIRST-LAST]]
//            [--icons ICON_DIR]
//
// writes every asset into OUTPUT_DIR under its catalogue file name, and with
// --icons the desktop icon at each of its sizes into ICON_DIR. The output
// depends on nothing but this program, so running it again reproduces the
// committed files byte for byte. --sheet also writes a contact sheet: every
// picture enlarged (six times, or N) on dark grey, for looking the art over;
// --only keeps the pictures of catalogue numbers FIRST to LAST.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "catalogue.h"
#include "icons.h"

namespace {

bool WriteFile(const std::string& path, const assetgen::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The pictures in rows, enlarged, with gaps between them.
assetgen::Image ContactSheet(const std::vector<assetgen::Asset>& assets, int scale, int first,
                             int last) {
    using assetgen::Image;
    const int gap = 12;
    const assetgen::Rgb background = {48, 48, 52};
    // Catalogue positions (0-based) of the pictures on each row.
    std::vector<std::vector<int>> rows = {{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                                          {14, 15, 16, 17, 18, 19, 20, 21},
                                          {22, 23, 24, 25, 26}};
    for (auto& row : rows) {
        std::erase_if(row, [&](int i) { return i + 1 < first || i + 1 > last; });
    }
    std::erase_if(rows, [](const std::vector<int>& row) { return row.empty(); });
    int width = 0;
    int height = gap;
    for (const auto& row : rows) {
        int rowWidth = gap;
        int rowHeight = 0;
        for (int i : row) {
            rowWidth += assets[size_t(i)].picture.Width() * scale + gap;
            rowHeight = std::max(rowHeight, assets[size_t(i)].picture.Height() * scale);
        }
        width = std::max(width, rowWidth);
        height += rowHeight + gap;
    }
    Image sheet(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) sheet.Set(x, y, background);
    }
    int y = gap;
    for (const auto& row : rows) {
        int x = gap;
        int rowHeight = 0;
        for (int i : row) {
            const Image& picture = assets[size_t(i)].picture;
            sheet.Paste(picture.Scaled(scale), x, y);
            x += picture.Width() * scale + gap;
            rowHeight = std::max(rowHeight, picture.Height() * scale);
        }
        y += rowHeight + gap;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outputDir;
    std::string sheetPath;
    std::string iconDir;
    int scale = 6;
    int first = 1;
    int last = 27;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
            iconDir = argv[++i];
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
            if (scale < 1 || scale > 32) scale = 6;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d-%d", &first, &last) != 2) first = 0;
            if (first < 1 || last > 27 || first > last) first = 1, last = 27;
        } else if (outputDir.empty() && argv[i][0] != '-') {
            outputDir = argv[i];
        } else {
            outputDir.clear();
            break;
        }
    }
    if (outputDir.empty()) {
        std::fprintf(
            stderr,
            "usage: assetgen OUTPUT_DIR [--sheet SHEET.png [--scale N] [--only FIRST-LAST]]\n"
            "                [--icons ICON_DIR]\n");
        return 2;
    }
    const std::vector<assetgen::Asset> assets = assetgen::BuildCatalogue();
    for (const assetgen::Asset& asset : assets) {
        const std::string path = outputDir + "/" + asset.fileName;
        if (asset.bytes.empty() || !WriteFile(path, asset.bytes)) {
            std::fprintf(stderr, "assetgen: cannot make %s\n", path.c_str());
            return 1;
        }
    }
    if (!iconDir.empty()) {
        for (const assetgen::Asset& icon : assetgen::BuildIcons()) {
            const std::string path = iconDir + "/" + icon.fileName;
            if (icon.bytes.empty() || !WriteFile(path, icon.bytes)) {
                std::fprintf(stderr, "assetgen: cannot make %s\n", path.c_str());
                return 1;
            }
        }
    }
    if (!sheetPath.empty()) {
        const assetgen::Bytes sheet =
            assetgen::EncodePng(ContactSheet(assets, scale, first, last), assetgen::PngColour::kRgb,
                                {"IHDR", "IDAT", "IEND"});
        if (sheet.empty() || !WriteFile(sheetPath, sheet)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", sheetPath.c_str());
            return 1;
        }
    }
    return 0;
}
