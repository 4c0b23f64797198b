-- The bar that shows while a map loads.

local ui = require "core.ui"

local loading = {}

local root, parts

function loading.open()
    root, parts = ui.open("Loading")
end

function loading.show(percent)
    parts.Bar:setProgress(percent / 100)
end

function loading.close()
    ui.close(root)
end

return loading
