-- The map, and what moves on it. sample/art/plan.py says where things are.

local events = require "core.events"
local hero = require "game.hero"
local settings = require "game.settings"
local villagers = require "game.villagers"

local village = {}

local START = {x = 1428, y = 792}

-- Smoke and ripples are part of the map file. These show how a script adds its own.
local PARTICLES = {
    {name = "fountain", x = 1280, y = 710},
    {name = "petals", x = 1470, y = 1000},
    {name = "petals", x = 1075, y = 455},
}

local world = Zandrel.GetEngine():GetWorld()

--- Loads in the background, calling `onProgress(percent)` on the way and `onLoaded()` at the end.
function village.load(onProgress, onLoaded)
    events.on("LoadingMapProgress", function(percent)
        onProgress(percent)
        if percent == 100 then onLoaded() end
    end)
    events.on("LoadingMapFailed", function() error("the village's map does not load") end)
    world:LoadMap("village", "village/maze.dat", START.x, START.y, true)
end

function village.populate(heroName)
    world:SetSpriteShadowPicture("/image/shadow.png")
    hero.spawn(heroName, START.x, START.y)
    villagers.spawn()
    for _, place in ipairs(PARTICLES) do
        local effect = world:SetEffect("particle/psl/" .. place.name, Zandrel.QVEL_ABOVE_SPRITE, place.x, place.y)
        effect:TryConvertToParticle():SetCycleMode(Zandrel.QVPCM_ALWAY_EMISSION)
    end
    settings.watch("zoom", function(zoom) world:SetScale(zoom) end)
    Fennibar.MSoundManager:GetInstance():PlayBgm("/sound/music/village.wav")
    print("entered the village")
end

--- The point of the map that is shown at a point of the screen.
function village.pointAt(position)
    local view, scale = world:GetViewport(), world:GetScale()
    return view.left + position.x / scale, view.top + position.y / scale
end

--- Where a point of the map is, as shares of the map's width and height.
function village.shareOf(x, y)
    local size = Zandrel.CPOINT()
    world:GetMapSize(size)
    return x / size.x, y / size.y
end

return village
