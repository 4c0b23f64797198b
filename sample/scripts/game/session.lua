-- The connection to the server. tools/test_server.py will do for one: it sends every message back.

local session = {
    online = false,
    onNews = function(text) end,  -- to be replaced by whoever shows it
}

local CHAT = 2000  -- the type of our one message, which holds a text

local loginDone  -- set while a login is under way

local function report(text)
    print(text)
    session.onNews(text)
end

local function finishLogin(refusal)
    local done = loginDone
    loginDone = nil
    if done then done(refusal) end
end

function session.start()
    function orvo.LuaNetConnection.OnAuthOK(userId)
        session.online = true
        report("online as user " .. userId)
        finishLogin()
    end

    function orvo.LuaNetConnection.OnAuthError(action, code)
        DestroyNetConnection()
        session.online = false
        if action == authc.eTimeout then
            report("offline: the server stopped answering")
            finishLogin("The server stopped answering.")
        elseif loginDone and action ~= authc.eConnect then
            finishLogin(("The server has refused the login (%d)."):format(code))
        else
            report("offline")
            finishLogin()
        end
    end

    RVKT.CProtocolLuaFunManager:GetProtocolLuaFunManager():RegisterLuaProtocolHandler(function(message)
        if message.type ~= CHAT then return end
        report("server: " .. Wire.Marshal.OctetsStream(message.data):unmarshal_wstring())
    end)
end

--- `address` is "host:port". Calls `done()` once online or found to be offline, or `done(text)` after a refusal.
function session.logIn(name, password, address, done)
    local host, port = address:match("^(.+):(%d+)$")
    if not host then return done("Give the server as host:port.") end
    loginDone = done
    GetGameApplication():CreateConnection(name, password, host, "", port, true, "", "",
                                          authc.AT_NORMAL, "", authc.CT_NORMAL, "", "")
end

--- Sends a line of chat, if there is a server to hear it.
function session.say(text)
    if not session.online then return end
    local body, record = Wire.Marshal.OctetsStream(), Wire.Marshal.OctetsStream()
    body:marshal_wstring(text)
    record:compact_uint32(CHAT)
    record:marshal_octets(body:getdata())
    GetNetConnection():luasend(record:getdata())
end

return session
