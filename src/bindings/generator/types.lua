-- Teaches the generator our value types. Their conversions are in Conversions.h and GuiConversions.h.

for name in ([[
    int8_t uint8_t int16_t uint16_t int32_t uint32_t int64_t uint64_t size_t
    QVCOLOR Zandrel::QVCOLOR
]]):gmatch("%S+") do
    _basic[name] = "number"
end
_basic["long long"] = "number"

-- A script function, received as a new registry reference; nil and 0 are 0.
_basic["LuaHandler"] = "handler"
_basic_ctype.handler = "int"

-- Texts, as UTF-8 strings of the scripts.
_basic["Gui::String"] = "guistring"
_basic["String"] = "guistring"
_basic_ctype.guistring = "const Gui::String&"
function preprocess_hook()
    _basic_ctype.cppstring = "const std::string&" -- The generator sets its own after it has run this file.
end

-- Within the namespace Gui these classes of the core need no qualification.
for name in ([[
    Vector2 Vector3 Size Rect UDim UVector2 URect UBox colour ColourRect NameWalk EventArgs WindowEventArgs EventSet
    EventConnection Window Image Imageset Font GeometryBuffer
]]):gmatch("%S+") do
    _global_types.n = _global_types.n + 1
    _global_types[_global_types.n] = "Gui::" .. name
end

-- An argument passed by reference comes back as a further result only when the callee can have changed it.
local retvalue = classDeclaration.retvalue
function classDeclaration:retvalue()
    if self.mod:find("const") or self.type:find("^const") then return 0 end
    return retvalue(self)
end
