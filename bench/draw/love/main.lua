-- The yardsticks that LÖVE runs, each printing the median over its frames of what the main thread takes:
--   love . draw              5,000 textured 32 x 32 sprites, one love.graphics.draw each; prints "seconds" to hand
--                            them over and the "draws" that they took
--   love . batch             the same sprites through one SpriteBatch, filled anew each frame
--   love . crowd standing    5,000 heroes of 30 x 40 pixels in one 1280 x 720 view, sorted by their feet's y and
--                            drawn each frame; prints "update" (moving and sorting) and "frame" (that and drawing)
--   love . crowd walking     the same heroes, each walking 2.56 pixels a frame to a place in the view, and on to
--                            another when it gets there
local SPRITES, FRAMES = 5000, 61
local WIDTH, HEIGHT, HEROES, STEP = 1280, 720, 5000, 2.56
local mode, walking, image, batch
local times, updates, draws = {}, {}, 0
local heroes = {}
local seed = 1

local function place(i)
    return (i * 97) % (1280 - 32), (i * 61) % (720 - 32)
end

-- The same generator on every run, so that both runs of a comparison see the same walks.
local function below(limit)
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed % limit
end

local function byFeet(a, b)
    return a.y < b.y
end

function love.load(args)
    mode = args[1] or "draw"
    walking = args[2] == "walking"
    if mode == "crowd" then
        local pixels = love.image.newImageData(30, 40)
        pixels:mapPixel(function() return 1, 0, 0, 1 end)
        image = love.graphics.newImage(pixels)
        for i = 1, HEROES do
            local x, y = below(WIDTH), below(HEIGHT)
            heroes[i] = {x = x, y = y, tx = x, ty = y}
        end
        return
    end
    local pixels = love.image.newImageData(32, 32)
    pixels:mapPixel(function(x, y) return x / 31, y / 31, (x + y) % 2, 1 end)
    image = love.graphics.newImage(pixels)
    batch = love.graphics.newSpriteBatch(image, SPRITES, "stream")
end

local function walk(hero)
    local dx, dy = hero.tx - hero.x, hero.ty - hero.y
    local distance = math.sqrt(dx * dx + dy * dy)
    if distance <= STEP then
        hero.x, hero.y = hero.tx, hero.ty
        hero.tx, hero.ty = below(WIDTH), below(HEIGHT)
    else
        hero.x, hero.y = hero.x + dx / distance * STEP, hero.y + dy / distance * STEP
    end
end

local function crowdFrame()
    local start = love.timer.getTime()
    if walking then
        for i = 1, HEROES do walk(heroes[i]) end
    end
    table.sort(heroes, byFeet)
    updates[#updates + 1] = love.timer.getTime() - start
    for i = 1, HEROES do
        local hero = heroes[i]
        love.graphics.draw(image, hero.x - 10, hero.y - 40)
    end
    love.graphics.flushBatch()
    return love.timer.getTime() - start
end

local function median(values)
    table.sort(values)
    return values[(#values + 1) / 2]
end

function love.draw()
    love.graphics.flushBatch()
    if mode == "crowd" then
        times[#times + 1] = crowdFrame()
        if #times == FRAMES then
            print(("update %.9f"):format(median(updates)))
            print(("frame %.9f"):format(median(times)))
            io.stdout:flush()
            love.event.quit()
        end
        return
    end
    local before = love.graphics.getStats().drawcalls
    local start = love.timer.getTime()
    if mode == "batch" then
        batch:clear()
        for i = 0, SPRITES - 1 do batch:add(place(i)) end
        love.graphics.draw(batch)
    else
        for i = 0, SPRITES - 1 do love.graphics.draw(image, place(i)) end
    end
    love.graphics.flushBatch()
    times[#times + 1] = love.timer.getTime() - start
    draws = love.graphics.getStats().drawcalls - before

    if #times == FRAMES then
        print(("seconds %.9f"):format(median(times)))
        print(("draws %d"):format(draws))
        io.stdout:flush()
        love.event.quit()
    end
end
