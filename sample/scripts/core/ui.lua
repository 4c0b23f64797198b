-- Starts the GUI, and finds its windows. Needs start-up step 1.

local events = require "core.events"

local ui = {}

local gui, windows = Gui.System:getSingleton(), Gui.WindowManager:getSingleton()

function ui.start()
    gui:SetAdapter(g_adapter)
    gui:notifyDisplaySizeChanged(Gui.Size(g_adapter:GetLogicWidth(), g_adapter:GetLogicHeight()))
    Gui.SchemeManager:getSingleton():create("/ui/schemes/defaultlook.scheme")
    Gui.ImagesetManager:getSingleton():create("/ui/imagesets/sample.imageset")
    Gui.ImagesetManager:getSingleton():create("/ui/imagesets/backdrop.imageset")
    gui:setDefaultFetchFont("sysfont-14")
    gui:setDefaultCompnenttip("DefaultLook/CompnentTip")
    gui:setMaxEmotionId(9)
    gui:setGUISheet(windows:createWindow("DefaultWindow", "Sheet"))

    events.on("Tick", function(_, delta) gui:injectTimePulse(delta / 1000) end)
    events.on("RenderUI", function() gui:renderGUI() end)
end

--- Loads a layout onto the screen. Answers its root, and a table of its other windows: "Title/Enter" is `Enter`.
--- The root has the layout's name. With a prefix, which goes before every name, a layout can be loaded again.
--- A layout that cannot be loaded raises an error that names it; the GUI log says why.
function ui.open(name, prefix)
    local file = "/ui/layouts/" .. name:lower() .. ".layout"
    local root = windows:loadWindowLayout(file, prefix or "")
    if not root then error(("the layout %s cannot be loaded"):format(file), 2) end
    gui:getGUISheet():addChildWindow(root)
    local path = root:getName() .. "/"
    return root, setmetatable({}, {__index = function(_, child) return windows:getWindow(path .. child) end})
end

--- The same for a layout that the game can do without: nothing, after a word, when it cannot be loaded.
function ui.tryOpen(name, prefix)
    local ok, root, parts = pcall(ui.open, name, prefix)
    if ok then return root, parts end
    print(root .. "; going on without it")
end

function ui.close(root)
    windows:destroyWindow(root)
end

--- Makes a text from outside safe to show: a bracket would start markup.
function ui.plain(text)
    return (text:gsub("%[", "\\["))
end

return ui
