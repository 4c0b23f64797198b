-- Opens the soft keyboard when an edit box is touched, and passes on what is typed.

local keyboard = {}

local gui = Gui.System:getSingleton()
local delegate = CGuiIMEDelegate:new()

local function press(key)
    gui:injectKeyDown(key)
    gui:injectKeyUp(key)
end

function keyboard.start()
    -- The window typed into, by name: a line feed lets go of it before Return is pressed.
    local typingInto
    function orvo.LuaUIEventManager.OnClickEditArea(text)
        local target = gui:getKeyboardTargetWindow()
        typingInto = target and target:getName()
        delegate:setInputText(text)
        delegate:attachWithIME()
    end

    -- Every touch passes here first, and true would keep it from its window. One beside the edit boxes ends the typing.
    function orvo.LuaUIEventManager.OnWindowEvent(name)
        if name == "MouseButtonUp" and not gui:getKeyboardTargetWindow() then delegate:detachWithIME() end
        return false
    end
    GetGameApplication():SetGuiHandlerFunc()

    local ime = orvo.LuaUIIMEManager
    local function ignore() end
    function ime.InjectChar(text, replace) gui:injectChar(text, replace or false) end
    function ime.OnBackSpace() press(Gui.Key.Backspace) end
    function ime.InjectDone()
        local windows = Gui.WindowManager:getSingleton()
        if not (typingInto and windows:isWindowPresent(typingInto)) then return end
        gui:setKeyboardTargetWindow(windows:getWindow(typingInto))
        press(Gui.Key.Return)
        gui:setKeyboardTargetWindow(nil)
    end
    ime.DictationEnd, ime.KeyboardWillShow, ime.KeyboardWillHide = ignore, ignore, ignore
end

return keyboard
