-- The bar that shows while a map loads.

local ui = require "core.ui"

local loading = {}

local root, parts

function loading.open()
    root, parts = ui.tryOpen("Loading")
end

function loading.show(percent)
    if parts then parts.Bar:setProgress(percent / 100) end
end

function loading.close()
    if root then ui.close(root) end
    root, parts = nil, nil
end

return loading
