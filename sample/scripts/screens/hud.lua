-- What lies over the map: the hero's state, the minimap, the news and the buttons. Its root takes all other touches.

local events = require "core.events"
local hero = require "game.hero"
local session = require "game.session"
local settingsPage = require "screens.settings"
local ui = require "core.ui"
local village = require "game.village"

local hud = {}

local gui = Gui.System:getSingleton()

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

--- The skills: one to tap, one to drag onto the slot.
function hud.openSkillBar()
    parts.Fireball:SetImage("DefaultLook", "Spark1")
    parts.Fireball:SetTextUnit("Fire", Gui.SkillBoxTextType_LeftBottom)
    parts.Fireball:SetSkillID(1)
    parts.Frost:SetImage("DefaultLook", "Spark2")
    parts.Frost:SetTextUnit("Frost", Gui.SkillBoxTextType_LeftBottom)
    parts.Frost:SetSkillID(2)
    parts.Frost:SetHaveSelectedState(true)
    parts.Frost:subscribeEvent("SKillBoxClick", clicking(function() showNews("Frost is ready.") end))
    parts.Slot:setDragDropTarget(true)
    parts.Slot:subscribeEvent("DragDropItemDropped", function()
        parts.SlotSkill:SetImage(parts.Fireball:GetImage())
        parts.SlotSkill:SetSkillID(parts.Fireball:GetSkillID())
        parts.SlotSkill:SetSourceBox(parts.Fireball:getName())
        parts.Slot:setSelected(true)
    end)
    parts.Slot:subscribeEvent("SelectStateChanged", function() showNews("Fire sits in the quick slot.") end)
end

--- The quests in a tree, which the journal menu shows and hides.
function hud.openJournal()
    local quests = parts.Quests
    local chapters = {
        {"The smith's ore", {"Find the smith", "Bring him ore"}},
        {"Lost lantern", {"Ask at the inn", "Search the well"}},
        {"Village walls", {}},
    }
    for id, chapter in ipairs(chapters) do
        local item = Gui.createTreeItem(chapter[1], id)
        quests:addItem(item)
        for step, text in ipairs(chapter[2]) do item:addItem(Gui.createTreeItem(text, id * 10 + step)) end
    end
    quests:subscribeEvent("ItemSelectionChanged", function()
        local chosen = quests:getLastSelectedItem()
        if chosen then showNews("Quest: " .. chosen:getText()) end
    end)
    parts.ShowQuests:subscribeEvent("Clicked", clicking(function() quests:show() end))
    parts.HideQuests:subscribeEvent("Clicked", clicking(function() quests:hide() end))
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

    hud.openSkillBar()
    hud.openJournal()

    parts.Chat:setReadOnly(true)
    parts.Chat:SetMaxLineNumber(50)
    -- Every face is a spark, of a line's height; odd codes glow less than even ones.
    local art = Gui.ImagesetManager:getSingleton():get("DefaultLook")
    gui:subscribeEvent("EmotionFrameChange", function(args)
        local emotion = tolua.cast(args.component, "Gui::RichEditboxEmotionComponent")
        emotion:setImage(art:getImage(emotion:GetAniID() % 2 == 0 and "Spark2" or "Spark1"))
    end)
    parts.Chat:SetEmotionScale(0.34, 0.34)
    parts.ChatInput:SetEmotionScale(0.34, 0.34)
    -- A go-to link walks the hero to the place it names.
    orvo.LuaGoToHandler = {HandleGoTo = function(map, x, y) hero.walkTo(x, y) end}
    GetGameApplication():SetHandleGoToFunction()
    -- What the player types goes out to the server, and into the chat as the hero's line.
    local input = parts.ChatInput
    input:subscribeEvent("TextAccepted", function()
        local text = input:GenerateAllPureText()
        if text == "" then return end
        session.say(text)
        say('<N RoleName="' .. quoted(name) .. '" roleid="1" c="2"/><T t=": "/>' .. input:GenerateParseText(false) .. "<B/>")
        input:Clear()
    end)
    say('<G t="Walk to the inn" m="1" x="1572" y="712"/><B/>')
    say('<T t="Elder" c="FFFBE7AD"/><T t=": the well is dry again."/><B/>')

    session.onNews = hearNews
    showNews(session.online and "Welcome to Willowmere." or "No server answers: you are playing offline.")
    events.on("Tick", update)
end

return hud
