-- The peer's sprite app: N sprites of a 64x64 soft disc, alpha-blended at 0.75, each at
-- its own place and turned a little further every frame, in a 1024x768 window. After
-- the warm-up frames it measures its main thread's CPU time and the wall time of the
-- measured frames and prints them as
--   sprites=N frames=F main_thread_ms=... frame_ms=...
-- Arguments: sprites, warm-up frames, measured frames. The places, turns and picture
-- are the benchmark's own, made the same way in bench/render_quads.cpp.
local ffi = require("ffi")
ffi.cdef[[
typedef struct { long tv_sec; long tv_nsec; } kv_timespec;
int clock_gettime(int clock, kv_timespec* out);
]]
local CLOCK_MONOTONIC, CLOCK_THREAD_CPUTIME_ID = 1, 3
local now = ffi.new("kv_timespec")
local function Seconds(clock)
  ffi.C.clock_gettime(clock, now)
  return tonumber(now.tv_sec) + tonumber(now.tv_nsec) * 1e-9
end

local count, warmUp, measured = 5000, 30, 120
local disc
local xs, ys, turns = {}, {}, {}

local function Disc()
  local data = love.image.newImageData(64, 64)
  data:mapPixel(function(x, y)
    local dx, dy = x - 31.5, y - 31.5
    local d = (dx * dx + dy * dy) / (32 * 32)
    local a = d >= 1 and 0 or math.floor((1 - d) * 255) / 255
    return x * 4 / 255, y * 4 / 255, 128 / 255, a
  end)
  return love.graphics.newImage(data)
end

function love.load(args)
  count = tonumber(args[1]) or count
  warmUp = tonumber(args[2]) or warmUp
  measured = tonumber(args[3]) or measured
  disc = Disc()
  for i = 0, count - 1 do
    xs[i] = 32 + (i * 7919) % (1024 - 64)
    ys[i] = 32 + (i * 104729) % (768 - 64)
    turns[i] = (i % 628) / 100
  end
end

function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  local frame = 0
  local cpuStart, wallStart
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    if frame == warmUp then
      cpuStart, wallStart = Seconds(CLOCK_THREAD_CPUTIME_ID), Seconds(CLOCK_MONOTONIC)
    end
    love.graphics.origin()
    love.graphics.clear(0, 0, 0)
    love.graphics.setColor(1, 1, 1, 0.75)
    local turn = frame * 0.01
    for i = 0, count - 1 do
      love.graphics.draw(disc, xs[i], ys[i], turns[i] + turn, 1, 1, 32, 32)
    end
    love.graphics.present()
    frame = frame + 1
    if frame == warmUp + measured then
      local cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart
      local wall = Seconds(CLOCK_MONOTONIC) - wallStart
      io.stdout:write(string.format("sprites=%d frames=%d main_thread_ms=%.3f frame_ms=%.3f\n", count, measured,
                                    cpu * 1000 / measured, wall * 1000 / measured))
      io.stdout:flush()
      return 0
    end
  end
end
