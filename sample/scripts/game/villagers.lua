-- The people of the village, who stroll about near their homes.

local Person = require "game.person"
local events = require "core.events"
local settings = require "game.settings"

local villagers = {}  -- and `people`, once they are there

local FOLK = {
    {name = "Maren", figure = "maid", dye = 0xFFFF8FB0, x = 1055, y = 1010},
    {name = "Tobin", figure = "farmer", dye = 0xFF7CC46A, x = 1120, y = 800},
    {name = "Captain Oda", figure = "guard", dye = 0xFFE05548, x = 1640, y = 822},
    {name = "小梅", figure = "maid", dye = 0xFFFFD25C, x = 1270, y = 650},
    {name = "Old Fenn", figure = "farmer", dye = 0xFFB58AE0, x = 1270, y = 1060},
    {name = "Bram", figure = "guard", dye = 0xFF4C8FE0, x = 2150, y = 740},
    {name = "Wend", figure = "walker", dye = 0, x = 1540, y = 860},
    {name = "Isolde", figure = "maid", dye = 0xFF5CCFC4, x = 560, y = 900},
}
local RANGE = 110  -- pixels from home
local SPEED = 0.06
local SHORTEST_REST, LONGEST_REST = 1000, 6000

local function stroll(person, home, delta)
    person:update()
    if person.sprite:IsMoving() then return end
    person.rest = (person.rest or math.random(SHORTEST_REST, LONGEST_REST)) - delta
    if person.rest > 0 then return end
    person.rest = nil
    person:walkTo(home.x + math.random(-RANGE, RANGE), home.y + math.random(-RANGE, RANGE) / 2)
end

function villagers.spawn()
    local people = {}
    for index, folk in ipairs(FOLK) do
        local person = Person.new(folk.name, "FFFFFFFF", folk.figure, folk.x, folk.y)
        person:dye(folk.dye)
        person.sprite:SetMoveSpeed(SPEED)
        people[index] = person
    end
    villagers.people = people

    local function show()
        for index, person in ipairs(people) do
            person.sprite:SetVisible(index <= settings.villagers)
            if person.label then person.label:setVisible(settings.names) end
        end
    end
    settings.watch("villagers", show)
    settings.watch("names", show)

    events.on("Tick", function(_, delta)
        for index, person in ipairs(people) do stroll(person, FOLK[index], delta) end
    end)
end

return villagers
