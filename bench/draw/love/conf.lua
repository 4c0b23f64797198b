-- The yardstick's window: the size of the benchmark's screen, with nothing paced and no sound.
function love.conf(t)
    t.identity = nil
    t.window.title = "yardstick"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end
