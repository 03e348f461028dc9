// Runs the program compiled with it once and prints one line: the milliseconds its benchmark()
// took and the checksum it answered. driver.js and driver.lua do the same for the JavaScript and Lua
// versions of each program, so the four runs of run.sh print comparable lines.
var started:Number = new Date().time;
var checksum:String = benchmark();
trace(new Date().time - started, checksum);
