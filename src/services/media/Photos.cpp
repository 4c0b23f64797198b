/*
 * Passes each photo request straight on to a static method of one of two Java classes, and neither
 * returns nor remembers anything.
 */
#include "services/media/Photos.h"

#include "platform/java/JavaCall.h"

using Platform::CallStatic;

namespace {

constexpr const char* kPhotoHelper = "com/orvo/engine/photo/PhotoHelper";
constexpr const char* kPicker = "com/orvo/engine/photo/ImagePicker";

}  // namespace

void PhotoUtil::createPhotoDirectory(const std::string& path, bool flag) {
    CallStatic(kPhotoHelper, "createPhotoDirectory", path, flag);
}

// Java knows the method as openCamera, so the string keeps that spelling whatever this function is
// called.
void PhotoUtil::openCarema(const std::string& path) {
    CallStatic(kPhotoHelper, "openCamera", path);
}

void PhotoUtil::openPhoto(const std::string& path) {
    CallStatic(kPhotoHelper, "openPhoto", path);
}

void ImagePicker::createDirectory(const std::string& path, bool flag, int number) {
    CallStatic(kPicker, "createDirectory", path, flag, number);
}

// The two numbers share a type, and so do the two strings; a swapped pair would still compile.
// Java receives them in exactly this order.
void ImagePicker::pickImageFromPhotoLibrary(const std::string& first, bool flag, int firstNumber, int secondNumber,
                                            const std::string& second) {
    CallStatic(kPicker, "pickImageFromPhotoLibrary", first, flag, firstNumber, secondNumber, second);
}

void ImagePicker::pickImageFromCamera(const std::string& first, bool flag, int firstNumber, int secondNumber,
                                      const std::string& second) {
    CallStatic(kPicker, "pickImageFromCamera", first, flag, firstNumber, secondNumber, second);
}
