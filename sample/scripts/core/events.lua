-- The application keeps one handler for each of its events. This lets any number of modules listen.

local events = {}

local listeners = {}

--- Calls `listener` at each event of that name, which is one of CGameApplication's without its "AE_".
function events.on(name, listener)
    if not listeners[name] then
        listeners[name] = {}
        GetGameApplication():SetEventHandler(CGameApplication["AE_" .. name], function(...)
            for _, each in ipairs(listeners[name]) do each(...) end
            return true  -- A map's loading goes on only while its progress is answered with true.
        end)
    end
    table.insert(listeners[name], listener)
end

return events
