-- The title screen, with the login form.

local portrait = require "screens.portrait"
local settingsPage = require "screens.settings"
local ui = require "core.ui"

local title = {}

local root, form

--- Calls `onSubmit(name, password, address)` when the player wants to enter.
function title.open(onSubmit)
    -- The village goes on with the same tune, which then does not start again.
    Fennibar.MSoundManager:GetInstance():PlayBgm("/sound/music/village.wav")
    root, form = ui.open("Title")

    -- A window shows effects through a render effect, which owns them.
    local fireflies = Zandrel.GetEngine():CreateEffect("particle/psl/fireflies", false)
    fireflies:TryConvertToParticle():SetCycleMode(Zandrel.QVPCM_ALWAY_EMISSION)
    local stage = QVRenderEffect:Create()
    root:getGeometryBuffer():setRenderEffect(stage)
    stage:addRenderable(fireflies, false, g_adapter:GetLogicWidth() / 2, g_adapter:GetLogicHeight() * 0.75)

    form.Reveal:subscribeEvent("CheckStateChanged", function()
        form.Password:setTextMasked(not form.Reveal:isSelected())
    end)
    form.Settings:subscribeEvent("MouseClick", settingsPage.open)
    form.Portrait:subscribeEvent("MouseClick", portrait.open)
    form.Enter:subscribeEvent("MouseClick", function()
        form.Enter:disable()
        form.Status:setText("Connecting…")
        onSubmit(form.Name:getText(), form.Password:getText(), form.Server:getText())
    end)
end

--- Says why the login has failed, and lets the player try again.
function title.refuse(reason)
    print(reason)
    form.Status:setText("[colour='FFFF9C8A']" .. reason)
    form.Enter:enable()
end

function title.close()
    ui.close(root)
end

return title
