-- The portrait screen: the village elder as a Live2D sprite, who turns toward the finger, blinks as he idles, and
-- moves his mouth with his voice.

local ui = require "core.ui"

local portrait = {}

local SCALE = 1.4  -- of the model's 400-pixel canvas
local sound = Fennibar.MSoundManager:GetInstance()

local root, parts, elder

local function speak()
    elder:SetLipSyncVoice(sound:PlayEffectFile("/live/elder/hello.wav", 1, false))
    elder:PlayAction("greet")
end

local function lookAt(touch)
    elder:SetLookAtPoint(touch.position.x, touch.position.y)
end

function portrait.open()
    root, parts = ui.open("Portrait")
    elder = Zandrel.GetEngine():GetWorld():NewLive2dSprite("elder", false)
    elder:SetScale(SCALE)
    elder:SetDefaultAction("idle")
    elder:SetLipSyncScale(1.6)

    -- The window draws the sprite, and deletes it with itself.
    local stage = QVRenderEffect:Create()
    root:getGeometryBuffer():setRenderEffect(stage)
    local size = elder:GetSize()
    stage:addRenderable(elder, false, (g_adapter:GetLogicWidth() - size.x * SCALE) / 2, 70)

    root:subscribeEvent("MouseButtonDown", lookAt)
    root:subscribeEvent("MouseMove", lookAt)
    root:subscribeEvent("MouseButtonUp", function() elder:ResetLookAtPoint() end)
    parts.Speak:subscribeEvent("MouseClick", speak)
    parts.Back:subscribeEvent("MouseClick", portrait.close)
    speak()
end

function portrait.close()
    if not root then return end
    ui.close(root)
    root, parts, elder = nil, nil, nil
end

return portrait
