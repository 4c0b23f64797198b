-- Draws 5,000 textured 32 x 32 sprites a frame, as the 2D benchmark does, and prints the median time that the main
-- thread takes to hand them over, and the draw calls that they took:
--   love . draw    one love.graphics.draw a sprite
--   love . batch   one SpriteBatch, filled anew each frame
local SPRITES, FRAMES = 5000, 61
local mode, image, batch
local times, draws = {}, 0

local function place(i)
    return (i * 97) % (1280 - 32), (i * 61) % (720 - 32)
end

function love.load(args)
    mode = args[1] or "draw"
    local pixels = love.image.newImageData(32, 32)
    pixels:mapPixel(function(x, y) return x / 31, y / 31, (x + y) % 2, 1 end)
    image = love.graphics.newImage(pixels)
    batch = love.graphics.newSpriteBatch(image, SPRITES, "stream")
end

function love.draw()
    love.graphics.flushBatch()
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
        table.sort(times)
        print(("seconds %.9f"):format(times[(FRAMES + 1) / 2]))
        print(("draws %d"):format(draws))
        io.stdout:flush()
        love.event.quit()
    end
end
