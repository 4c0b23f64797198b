-- The first script that the library runs.

Log = {}

local function writer(level)
    return function(format, ...)
        GetGameApplication():GetLogger():Log(level, format:format(...))
    end
end

Log.info = writer(Fennibar.Info)
Log.warn = writer(Fennibar.Warn)
Log.error = writer(Fennibar.Error)
