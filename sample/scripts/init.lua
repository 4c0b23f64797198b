-- The game's entry point. It runs before the GUI exists, so the work is left to the start-up steps, one a frame.

local events = require "core.events"

-- The library looks for the functions that it calls by name in this table.
orvo = {LuaNetConnection = {}, LuaUIEventManager = {}, LuaUIIMEManager = {}}

local STEPS = {
    {"the GUI", function() require("core.ui").start() end},
    {"the keyboard", function() require("core.keyboard").start() end},
    {"the network", function() require("game.session").start() end},
    {"the spell", function() Zandrel.GetEngine():HoldEffect("geffect/spell") end},
    {"the settings", function() require("screens.settings").build() end},
    {"the title", function() require("game.flow").start() end},
}
local stepsDone = 0

events.on("Init", function(step)
    local name, run = unpack(STEPS[step])
    print(("loading step %d of %d: %s"):format(step, #STEPS, name))
    run()
    stepsDone = step
end)

-- Until the last step there is no screen to show, so the 2D renderer draws the progress.
events.on("RenderUI", function()
    if stepsDone == #STEPS then return end
    local renderer = Zandrel.GetEngine():GetRenderer()
    local left, top = g_adapter:GetLogicWidth() / 2 - 300, g_adapter:GetLogicHeight() / 2
    renderer:Clear(0xFF141B3D)
    for step = 1, #STEPS do
        local box = Zandrel.FRECT(left + 100 * step - 96, top - 4, left + 100 * step - 4, top + 4)
        renderer:DrawBox(box, step <= stepsDone and 0xFFE8C170 or 0xFF2B3570, Zandrel.QVFM_SOLIDFILL)
    end
end)
