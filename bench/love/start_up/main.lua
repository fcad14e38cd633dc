-- The peer's start-up app: a 512x384 picture scaled x2 to fill the 1024x768 window for
-- three frames, then quits. "first frame presented" goes to standard error after the
-- first frame's present, as the game reports its own.
local picture

function love.load()
  picture = love.graphics.newImage("picture.png")
end

function love.draw()
  love.graphics.draw(picture, 0, 0, 0, 2, 2)
end

function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  local frames = 0
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.graphics.origin()
    love.graphics.clear(0, 0, 0)
    love.draw()
    love.graphics.present()
    frames = frames + 1
    if frames == 1 then
      io.stderr:write("first frame presented\n")
      io.stderr:flush()
    end
    if frames >= 3 then return 0 end
  end
end
