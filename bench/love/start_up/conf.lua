-- The peer's start-up app: a 1024x768 window without vsync.
function love.conf(t)
  t.identity = "kv_bench_start_up"
  t.window.title = "start-up"
  t.window.width = 1024
  t.window.height = 768
  t.window.vsync = 0
end
