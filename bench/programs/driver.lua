-- Runs one program of this folder on Lua 5.4: lua5.4 driver.lua PROGRAM.lua. Prints the
-- milliseconds its benchmark() took (processor time) and the checksum it answered, as driver.ls does.
dofile(arg[1])
local started = os.clock()
local checksum = benchmark()
print(string.format("%d %s", math.floor((os.clock() - started) * 1000 + 0.5), checksum))
