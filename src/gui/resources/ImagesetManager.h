#pragma once

#include <iosfwd>

#include "gui/core/support/Singleton.h"
#include "gui/resources/Imageset.h"
#include "gui/resources/NamedXMLResourceManager.h"
#include "gui/resources/XMLResourceHandler.h"

namespace Gui {

/// Builds an Imageset from its file (docs/formats/gui.md). After an error the images read so far stay.
class Imageset_xmlHandler : public XMLResourceHandler<Imageset> {
public:
    Imageset_xmlHandler(const String& filename, const String& resourceGroup);

    void elementStart(const String& element, const XMLAttributes& attributes) override;
    void elementEnd(const String& element) override;

private:
    void startImageset(const XMLAttributes& attributes);
    void startImage(const XMLAttributes& attributes);
};

/// Owns the imagesets. Created and destroyed by the System.
class ImagesetManager : public Singleton<ImagesetManager>,
                        public NamedXMLResourceManager<Imageset, Imageset_xmlHandler> {
public:
    ImagesetManager();
    ~ImagesetManager() override;

    using NamedXMLResourceManager::create;
    /// An imageset without images that takes the texture over. If it is turned down, the texture is left alone.
    Imageset& create(const String& name, Texture& texture, XMLResourceExistsAction action = XREA_RETURN);
    /// An imageset without images on a picture file.
    Imageset& createFromImageFile(const String& name, const String& filename, const String& resourceGroup = {},
                                  XMLResourceExistsAction action = XREA_RETURN);

    void notifyDisplaySizeChanged(const Size& size);
    void writeImagesetToStream(const String& name, std::ostream& out) const;
};

}  // namespace Gui
