-- The settings page. Together with the login form it shows each of the everyday widgets at work.

local settings = require "game.settings"
local ui = require "core.ui"

local page = {}

local DYES = {0x5F7FFF, 0xB070F0, 0xFF7FB0, 0xF05548, 0xFFB040, 0x6FCF60, 0x45D0D0}  -- the wheel's, clockwise
local CELL = 5  -- pixels; irregular buttons are mapped in cells
local HELP_PAGES = 4
local REGIONS = {"Any", "North", "South", "East", "West"}
-- Name, region, players, ping in milliseconds; in the order of their names.
local SERVERS = {
    {"Amberfell", "North", 412, 38}, {"Brackenmoor", "West", 96, 120}, {"Cinderholt", "South", 1288, 64},
    {"Duskwater", "East", 530, 210}, {"Elderglen", "North", 77, 45}, {"Foxhollow", "West", 905, 88},
    {"Greymantle", "South", 640, 150}, {"Hollowmere", "East", 23, 95}, {"Ironvale", "North", 1502, 30},
    {"Juniper Reach", "South", 318, 175}, {"Kestrel Rock", "East", 744, 58}, {"Willowmere", "West", 1011, 22},
}
-- The last help page, in the markup of chat lines: runs of text, links and line breaks.
local GUIDE = '<T t="Chat lines come as short markup:" c="FFF4EBD3"/><B/>'
    .. '<T t="coloured words" c="FFFFCC00"/><T t=", " c="FFF4EBD3"/><L t="links" c="FF7FB0FF" u=""/>'
    .. '<T t=" and line breaks." c="FFF4EBD3"/><B/>'
    .. '<T t="What you type keeps its colours and links" c="FFF4EBD3"/><B/>'
    .. '<T t="while their words stay." c="FFF4EBD3"/>'

local root, parts

local function buildGameTab()
    parts.Particles:subscribeEvent("StatusChanged", function()
        settings.set("particles", parts.Particles:getStatus() == Gui.Switch.ON)
    end)
    parts.Names:subscribeEvent("CheckStateChanged", function() settings.set("names", parts.Names:isSelected()) end)
    parts.Zoom:subscribeEvent("ValueChanged", function() settings.set("zoom", 1 + parts.Zoom:getCurrentValue()) end)
    -- A mere tap on the thumb would send the slider to one of its ends.
    parts.Zoom:subscribeEvent("ThumbTrackEnded", function() parts.Zoom:setCurrentValue(settings.zoom - 1) end)
    parts.Villagers:subscribeEvent("ValueChanged", function()
        settings.set("villagers", parts.Villagers:getCurrentValue())
    end)
    parts.Smooth:subscribeEvent("SelectStateChanged", function()
        settings.set("fps", parts.Smooth:isSelected() and 60 or 30)
    end)

    -- A tap does not select a group button: that is up to its handler.
    for name, running in pairs{Walk = false, Run = true} do
        parts[name]:subscribeEvent("MouseClick", function()
            parts[name]:setSelected(true)
            settings.set("running", running)
        end)
    end

    -- Windows keep no tooltip text, so the page shows its tip itself.
    -- A tip sizes itself to its text; this one hangs below the button, ending where the button ends.
    parts.Hint:subscribeEvent("AnimationButtonClicked", function()
        local corner = parts.Hint:getArea().max
        parts.Tip:setPosition(corner + Gui.UVector2(Gui.UDim(0, -parts.Tip:getPixelSize().width), Gui.UDim(0, 6)))
        parts.Tip:setVisible(not parts.Tip:isVisible())
    end)
end

--- Divides a square button into areas. `areaAt(x, y)` takes a point from its middle; the corners belong to none.
local function mapAreas(button, areaAt)
    local side = button:getPixelSize().width / CELL
    local cells = {}
    for cell = 0, side * side - 1 do
        local x, y = cell % side + 0.5 - side / 2, math.floor(cell / side) + 0.5 - side / 2
        if x * x + y * y < side * side / 4 then cells[cell] = areaAt(x, y) end
    end
    button:SetAreaInf(side, side, cells)
end

local function buildHeroTab()
    local dye, brightness, colour = DYES[1], 1, nil

    local function mix()
        local function channel(shift) return math.floor(bit.band(bit.rshift(dye, shift), 0xFF) * brightness) end
        local red, green, blue = channel(16), channel(8), channel(0)
        colour = 0xFF000000 + red * 0x10000 + green * 0x100 + blue
        parts.Warmth:setProgress(0, red / (red + blue))  -- The first part lies over the second.
        parts.Warmth:setProgress(1, 1)
        parts.Brightness:setProgress(brightness)
        parts.Brightness:setText(("%.0f%%"):format(100 * brightness))
        parts.Drop:setProperty("ImageColours", ("%08X"):format(colour))
    end
    mix()

    parts.Wheel:SetBackImage(Gui.ImagesetManager:getSingleton():get("Sample"):getImage("Wheel"))
    mapAreas(parts.Wheel, function(x, y)
        return math.floor(math.atan2(x, -y) / (2 * math.pi) * #DYES + 0.5) % #DYES + 1
    end)
    for area = 1, #DYES do
        parts.Wheel:subscribeAreaClickEvent(area, function()
            dye = DYES[area]
            mix()
        end)
    end

    mapAreas(parts.Shade, function(x, y) return x + y < 0 and 1 or 2 end)
    for area, change in ipairs{0.15, -0.15} do
        parts.Shade:subscribeAreaClickEvent(area, function()
            brightness = math.max(0.25, math.min(1, brightness + change))
            mix()
        end)
    end

    parts.Robe:setDragDropTarget(true)
    parts.Robe:subscribeEvent("DragDropItemDropped", function() settings.set("robe", colour) end)
    settings.watch("robe", function(robe) parts.Dyed:setProperty("ImageColours", ("%08X"):format(robe)) end)

    parts.Greeting:setText(settings.greeting)
    local function measureGreeting()
        local greeting = parts.Greeting:getText():gsub("\n$", "")
        local characters = select(2, greeting:gsub("[^\128-\191]", ""))  -- UTF-8 lead bytes
        parts.GreetingRoom:setProgress(characters / parts.Greeting:getMaxTextLength())
        return greeting
    end
    measureGreeting()
    parts.Greeting:subscribeEvent("TextChanged", function() settings.set("greeting", measureGreeting()) end)
end

local function buildHelpTab()
    local pane, width = parts.Pages, parts.Page1:getPixelSize().width
    pane:EnableHorzScrollBar(true)
    parts.Position:setProperty("TotalLength", HELP_PAGES * width)
    parts.Position:setProperty("VisibleLength", width)
    pane:subscribeEvent("ContentPaneScrolled", function()
        local offset = pane:getHorzScrollbar():getScrollPosition()
        parts.Position:setProperty("VisibleOffset", offset)
        parts.Dots:setProperty("SelectPoint", math.floor(offset / width + 1.5))
    end)
    parts.Guide:AppendParseText(GUIDE)
    parts.Guide:Refresh()
end

local function buildServerTab()
    local list = parts.Servers
    local regionIds = {}
    for id, region in ipairs(REGIONS) do regionIds[region] = id end
    -- Each item's id is what its column sorts by.
    for id, server in ipairs(SERVERS) do
        local name, region, players, ping = unpack(server)
        local row = list:addRow(Gui.createListboxTextItem(name, id), 1, id)
        list:setItem(Gui.createListboxTextItem(region, regionIds[region]), 2, row)
        list:setItem(Gui.createListboxTextItem(tostring(players), players), 3, row)
        list:setItem(Gui.createListboxTextItem(ping .. " ms", ping), 4, row)
        if name == settings.server then list:setItemSelectState(Gui.MCLGridRef(row, 0), true) end
    end
    -- Drags reach a list only where someone listens for them.
    list:subscribeEvent("Drag", function() return true end)
    list:subscribeEvent("SelectionChanged", function()
        local item = list:getFirstSelectedItem()
        if item then settings.set("server", SERVERS[list:getRowID(list:getItemRowIndex(item))][1]) end
    end)

    for _, region in ipairs(REGIONS) do parts.Region:addItem(Gui.createListboxTextItem(region)) end
    parts.Region:setText(settings.region)
    parts.Region:subscribeEvent("ListSelectionAccepted", function() settings.set("region", parts.Region:getText()) end)
end

--- The page is built once, and keeps its state while it is hidden.
function page.build()
    root, parts = ui.open("Settings")
    buildGameTab()
    buildHeroTab()
    buildHelpTab()
    buildServerTab()
    parts.Frame:subscribeEvent("CloseClicked", function() root:hide() end)
end

function page.open()
    root:show()
end

return page
