// registry: the list of image decoders, the current decoder and the image file
// kept open between FindImageDecoder and DecodeImage.
#include <cstdio>  // fopen, fseek, fclose

#include "runtime/imagedecoder/imagedecoder.h"

namespace {

constexpr int32_t kMaxImageDecoders = 100;

struct DecoderRegistry {
    const ImageDecoder* decoders[kMaxImageDecoders];
    int32_t count;
    const ImageDecoder* current;  // the one whose check accepted last; null when idle
    std::FILE* file;              // the image file opened by FindImageDecoder, until DecodeImage
};

DecoderRegistry registry;

// Ends a picture found and never decoded: its decoder's state and its file.
void EndPicture() {
    if (registry.current) registry.current->decode(nullptr, 0, 0);
    registry.current = nullptr;
    if (registry.file) std::fclose(registry.file);
    registry.file = nullptr;
}

}  // namespace

void ResetImageDecoders() {
    EndPicture();
    registry = {};
}

int32_t AddImageDecoder(const ImageDecoder* decoder) {
    if (!decoder || registry.count >= kMaxImageDecoders) return 0;
    registry.decoders[registry.count++] = decoder;
    return 1;
}

int32_t IsImageDecoderAdded(const ImageDecoder* decoder) {
    for (int32_t i = 0; i < registry.count; ++i) {
        if (registry.decoders[i] == decoder) return 1;
    }
    return 0;
}

int32_t FindImageDecoder(const uint8_t* data, size_t length) {
    EndPicture();
    if (!data) return 0;
    for (int32_t i = 0; i < registry.count; ++i) {
        int32_t answer = registry.decoders[i]->check(nullptr, nullptr, data, length);
        if (answer != 0) {
            registry.current = registry.decoders[i];
            return answer;
        }
    }
    return 0;
}

int32_t FindImageDecoder(const char* name) {
    EndPicture();
    if (!name) return 0;
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return 0;
    for (int32_t i = 0; i < registry.count; ++i) {
        if (std::fseek(file, 0, SEEK_SET) != 0) break;
        int32_t answer = registry.decoders[i]->check(file, name, nullptr, 0);
        if (answer != 0) {
            registry.current = registry.decoders[i];
            registry.file = file;
            return answer;
        }
    }
    std::fclose(file);
    return 0;
}

int32_t GetDecodedImageWidth() {
    return registry.current ? registry.current->getWidth() : 0;
}

int32_t GetDecodedImageHeight() {
    return registry.current ? registry.current->getHeight() : 0;
}

int32_t DecodeImage(uint8_t* buffer, int32_t pitch, int32_t flags) {
    int32_t result = registry.current ? registry.current->decode(buffer, pitch, flags) : 0;
    registry.current = nullptr;
    EndPicture();
    return result;
}
