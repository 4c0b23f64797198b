-- The player's own character, whom the camera follows.

local Person = require "game.person"
local events = require "core.events"
local settings = require "game.settings"

local hero = {mana = 1}  -- and `person`, once he is there

local WALKING, RUNNING = 0.15, 0.26  -- logic pixels a millisecond
local SPELL_COST = 0.25
local MANA_A_SECOND = 0.03
local SPELL_3D = "3d/effect/3d/spell"  -- cast by the 3D figure, with its missile at the nearest 3D character
local HIT_FLASH, HIT_HEIGHT = "ani/flash", 50

local world = Zandrel.GetEngine():GetWorld()
local marker  -- shows where he is going
local missiles, lastMissile = {}, 0  -- the targets of missiles in flight, by their attack event

local function hit(missile)
    local target = missiles[missile]
    if not target then return end
    missiles[missile] = nil
    target.sprite:PlayEffect(HIT_FLASH, 0, -HIT_HEIGHT, 1, Zandrel.QVSPREFFFLAG_NO_FOLLOW_SCALE)
    print("the missile hit " .. target.name)
end

local function update(_, delta)
    hero.person:update()
    hero.mana = math.min(1, hero.mana + MANA_A_SECOND * delta / 1000)
    if marker and not hero.person.sprite:IsMoving() then
        world:RemoveEffect(marker)
        marker = nil
    end
end

--- He takes the figure of the setting "figure".
function hero.spawn(name, x, y)
    local person = Person.new(name, "FFFFE08A", settings.figure, x, y)
    hero.person = person
    world:AttachCameraTo(person.sprite)
    settings.watch("robe", function(colour) person:dye(colour) end)
    settings.watch("running", function(on) person.sprite:SetMoveSpeed(on and RUNNING or WALKING) end)
    events.on("Tick", update)
    orvo.LuaAttackHandler = {OnHitTarget = hit}
    GetGameApplication():SetHandleAttackFunction()
end

function hero.walkTo(x, y)
    hero.person:walkTo(x, y)
    marker = marker or world:SetEffect("ani/marker", Zandrel.QVEL_UNDER_SPRITE, x, y)
    marker:SetLocation(Zandrel.CPOINT(x, y))
end

--- Answers false when he has too little mana.
function hero.cast()
    if hero.mana < SPELL_COST then return false end
    hero.mana = hero.mana - SPELL_COST
    local person = hero.person
    local sprite = person.sprite
    sprite:StopMove()
    if not person.is3d then
        sprite:PlayAction("cast")
        sprite:PlayEffect("geffect/spell", 0, 0)
        return true
    end
    local target = person:nearest3d()
    if target then
        local x, y = sprite:GetLocationXY()
        local tx, ty = target.sprite:GetLocationXY()
        sprite:SetDirection(tx - x, ty - y)
        lastMissile = lastMissile + 1
        if sprite:SetAttackTarget(lastMissile, target.sprite) then missiles[lastMissile] = target end
    end
    sprite:PlayAction("cast")
    sprite:PlayEffect(SPELL_3D, Zandrel.CPOINT(0, 0), 1, "", true)
    return true
end

function hero.drinkPotion()
    hero.mana = 1
end

return hero
