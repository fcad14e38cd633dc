-- The peer's sprite app: a 1024x768 window without vsync.
function love.conf(t)
  t.identity = "kv_bench_quads"
  t.window.title = "quads"
  t.window.width = 1024
  t.window.height = 768
  t.window.vsync = 0
end
