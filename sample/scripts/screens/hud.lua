-- What lies over the map: the hero's state, the minimap, the news and the buttons. Its root takes all other touches.

local events = require "core.events"
local hero = require "game.hero"
local session = require "game.session"
local settingsPage = require "screens.settings"
local ui = require "core.ui"
local village = require "game.village"

local hud = {}

local NEWS_LINES = 3
local FULL_MANA = 80

local parts
local news = {"[colour='FFFBE7AD']Tap the ground to walk, the star to cast."}

local function showNews(text)
    table.insert(news, "[colour='FFF4EBD3']" .. ui.plain(text))
    if #news > NEWS_LINES then table.remove(news, 1) end
    parts.News:setText(table.concat(news, "\n"))
    parts.Link:setText(session.online and "[colour='FF8FE08A']online" or "[colour='FFC9BFA5']offline")
end

--- Markup's attribute values take text from outside as it stands.
local function quoted(text)
    return (text:gsub("&", "&amp;"):gsub("<", "&lt;"):gsub(">", "&gt;"):gsub('"', "&quot;"))
end

local function say(markup)
    parts.Chat:AppendParseText(markup, true)
    parts.Chat:Refresh()
end

local function hearNews(text)
    showNews(text)
    local line = text:match("^server: (.*)")
    if line then say('<N RoleName="server" roleid="0" c="1"/><T t=": ' .. quoted(line) .. '"/><B/>') end
end

local function update()
    parts.Mana:setProgress(hero.mana)
    parts.ManaText:setText(("%d / %d"):format(hero.mana * FULL_MANA, FULL_MANA))
    local across, down = village.shareOf(hero.person.sprite:GetLocationXY())
    parts.Dot:setPosition(Gui.UVector2(Gui.UDim(across, -7), Gui.UDim(down, -7)))
end

local function followFinger(touch)
    hero.walkTo(village.pointAt(touch.position))
end

local sound = Fennibar.MSoundManager:GetInstance()

--- A button's handler that clicks first.
local function clicking(handler)
    return function(...)
        sound:PlayEffect("event:/ui/click", 1)
        return handler(...)
    end
end

function hud.open(name)
    local root
    root, parts = ui.open("Hud")
    sound:LoadBank("/sound/ui.bank", false)
    parts.Name:setText(ui.plain(name))

    root:subscribeEvent("MouseButtonDown", followFinger)
    root:subscribeEvent("MouseMove", followFinger)
    parts.Settings:subscribeEvent("MouseClick", clicking(settingsPage.open))
    parts.Potion:subscribeEvent("MouseClick", clicking(hero.drinkPotion))
    parts.Spell:subscribeEvent("MouseClick", clicking(function()
        if not hero.cast() then showNews("Too little mana: drink a potion.") end
    end))

    parts.Chat:setReadOnly(true)
    parts.Chat:SetMaxLineNumber(50)
    -- A go-to link walks the hero to the place it names.
    orvo.LuaGoToHandler = {HandleGoTo = function(map, x, y) hero.walkTo(x, y) end}
    GetGameApplication():SetHandleGoToFunction()
    say('<G t="Walk to the inn" m="1" x="1572" y="712"/><B/>')
    say('<T t="Elder" c="FFFBE7AD"/><T t=": the well is dry again."/><B/>')

    session.onNews = hearNews
    showNews(session.online and "Welcome to Willowmere." or "No server answers: you are playing offline.")
    events.on("Tick", update)
end

return hud
