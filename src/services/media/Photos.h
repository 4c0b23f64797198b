#pragma once

#include <string>

// Two ways to a photo, whose path then raises AE_PhotoResult. What the arguments mean is the Java half's affair.
// Main thread only.

/// Opens the camera or the gallery.
class PhotoUtil {
public:
    PhotoUtil() = delete;

    static void createPhotoDirectory(const std::string& path, bool flag);
    static void openCarema(const std::string& path);
    static void openPhoto(const std::string& path);
    static void openPhotoGroup(const std::string& /*path*/, int /*count*/) {}
};

/// The same with further settings.
class ImagePicker {
public:
    ImagePicker() = delete;

    static void createDirectory(const std::string& path, bool flag, int number);
    static void pickImageFromPhotoLibrary(const std::string& first, bool flag, int firstNumber, int secondNumber,
                                          const std::string& second);
    static void pickImageFromCamera(const std::string& first, bool flag, int firstNumber, int secondNumber,
                                    const std::string& second);
};
