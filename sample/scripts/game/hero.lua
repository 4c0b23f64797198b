-- The player's own character, whom the camera follows.

local Person = require "game.person"
local events = require "core.events"
local settings = require "game.settings"

local hero = {mana = 1}  -- and `person`, once he is there

local WALKING, RUNNING = 0.15, 0.26  -- logic pixels a millisecond
local SPELL_COST = 0.25
local MANA_A_SECOND = 0.03

local world = Zandrel.GetEngine():GetWorld()
local marker  -- shows where he is going

local function update(_, delta)
    hero.person:update()
    hero.mana = math.min(1, hero.mana + MANA_A_SECOND * delta / 1000)
    if marker and not hero.person.sprite:IsMoving() then
        world:RemoveEffect(marker)
        marker = nil
    end
end

function hero.spawn(name, x, y)
    local person = Person.new(name, "FFFFE08A", "mage", x, y)
    hero.person = person
    world:AttachCameraTo(person.sprite)
    settings.watch("robe", function(colour) person:dye(colour) end)
    settings.watch("running", function(on) person.sprite:SetMoveSpeed(on and RUNNING or WALKING) end)
    events.on("Tick", update)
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
    local sprite = hero.person.sprite
    sprite:StopMove()
    sprite:PlayAction("cast")
    sprite:PlayEffect("geffect/spell", 0, 0)
    return true
end

function hero.drinkPotion()
    hero.mana = 1
end

return hero
