-- The game's entry point. It runs before the GUI exists, so all it does is set the application's handlers.

local app = GetGameApplication()
local renderer = Zandrel.GetEngine():GetRenderer()

local INIT_STEPS = 6
local stepsDone = 0
local glow

app:SetEventHandler(CGameApplication.AE_Init, function(step)
    stepsDone = step
    print(("loading step %d of %d"):format(step, INIT_STEPS))
    if step == 1 then glow = renderer:LoadPicture("/image/glow.png") end
end)

app:SetEventHandler(CGameApplication.AE_RenderUI, function()
    renderer:Clear(0xFF101826)
    renderer:DrawBox(Zandrel.FRECT(340, 600, 340 + 600 * stepsDone / INIT_STEPS, 612), 0xFFE8C170, Zandrel.QVFM_SOLIDFILL)
    renderer:DrawPicture(glow, Zandrel.FRECT(512, 232, 768, 488), 0xFF80C8FF)
end)
