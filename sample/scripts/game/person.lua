-- Someone on the map: a sprite in dyed clothes, with a name over its head.

local ui = require "core.ui"

local Person = {}
Person.__index = Person

local BODY, CLOTH = 0, 1  -- the model's layers
local OBSTACLES = 1  -- the bit of the maze that blocks walking
local NAME_HEIGHTS = {mage = 108, farmer = 90, maid = 92, guard = 96, walker = 100}
local MODELS_3D = {walker = "3_swalker"}  -- figures that the 3D engine draws, by their model
local SCALE_3D = 50  -- world pixels to the metre of a 3D model

local world = Zandrel.GetEngine():GetWorld()
local count = 0
local everyone = {}

--- `figure` is "mage", "farmer", "maid", "guard", or "walker", a 3D character.
function Person.new(name, nameColour, figure, x, y)
    local model3d = MODELS_3D[figure]
    local sprite = world:NewSprite(model3d or "person")
    if model3d then
        sprite:SetScale(SCALE_3D)
    else
        sprite:SetComponent(BODY, figure)
    end
    sprite:SetDefaultAction("stand")
    sprite:SetDirection(Zandrel.QVDIR_BOTTOM)
    sprite:SetShadowSize(Zandrel.CPOINT(54, 28))
    sprite:SetMoveMask(OBSTACLES)
    sprite:SetLocationXY(x, y)

    -- The effect takes the window out of the GUI and shows it in the world; the sprite then owns both.
    count = count + 1
    local label = ui.tryOpen("Name", count)
    if label then
        label:setText(ui.plain(name))
        label:setProperty("TextColours", nameColour)
        local effect = QVWindowEffect:Create()
        effect:SetWindow(label)
        sprite:PlayEffect(effect, 0, -NAME_HEIGHTS[figure], 0, Zandrel.QVSPREFFFLAG_DRAW_ON_TOP)
    end

    local person = setmetatable({name = name, sprite = sprite, label = label, figure = figure, is3d = model3d ~= nil},
                                Person)
    table.insert(everyone, person)
    return person
end

--- The nearest other 3D character in sight, or nil.
function Person:nearest3d()
    local x, y = self.sprite:GetLocationXY()
    local nearest, distance
    for _, other in ipairs(everyone) do
        if other ~= self and other.is3d and other.sprite:IsVisible() then
            local ox, oy = other.sprite:GetLocationXY()
            local d = (ox - x) ^ 2 + (oy - y) ^ 2
            if not distance or d < distance then nearest, distance = other, d end
        end
    end
    return nearest
end

function Person:dye(colour)
    if self.is3d then return end  -- it wears what its model wears
    self.sprite:SetComponent(CLOTH, self.figure, colour)
end

--- Walks there, round whatever is in the way, or else as near as it can get.
function Person:walkTo(x, y)
    self.sprite:MoveToNearest(x, y)
end

--- Call every tick: keeps the legs in step with the movement.
function Person:update()
    local action = self.sprite:IsMoving() and "walk" or "stand"
    if action ~= self.sprite:GetDefaultAction() then self.sprite:SetDefaultAction(action) end
end

return Person
