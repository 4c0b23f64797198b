-- What the player has chosen. Read the fields, and change them with `set`.

local settings = {
    particles = true,
    names = true,
    zoom = 1,
    villagers = 7,
    fps = 60,
    running = false,
    robe = 0xFF5F7FFF,
    figure = "mage",  -- the hero's, when he comes: "walker" is the 3D character
    greeting = "Hello, Willowmere!",
    region = "Any",
    server = "Willowmere",
}

local watchers = {}

--- Calls `apply(value)` now, and whenever that setting changes.
function settings.watch(key, apply)
    table.insert(watchers, {key = key, apply = apply})
    apply(settings[key])
end

function settings.set(key, value)
    settings[key] = value
    for _, watcher in ipairs(watchers) do
        if watcher.key == key then watcher.apply(value) end
    end
end

settings.watch("fps", function(fps) GetGameApplication():SetFPS(fps) end)
settings.watch("particles", function(on) Zandrel.GetEngine():EnableParticle(on) end)

return settings
