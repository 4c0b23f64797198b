-- The way through the game: the title, the login, the loading bar, the village.

local hud = require "screens.hud"
local loading = require "screens.loading"
local session = require "game.session"
local settings = require "game.settings"
local title = require "screens.title"
local village = require "game.village"

local flow = {}

local function enterVillage(name)
    title.close()
    loading.open()
    village.load(loading.show, function()
        loading.close()
        village.populate(name)
        hud.open(name)
        session.say(settings.greeting)
    end)
end

local function logIn(name, password, address)
    session.logIn(name, password, address, function(refusal)
        if refusal then
            title.refuse(refusal)
        else
            enterVillage(name)  -- Also when there is no server: the game can be played offline.
        end
    end)
end

function flow.start()
    title.open(logIn)
end

return flow
