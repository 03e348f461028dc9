// Runs one program of this folder on Node.js: node driver.js PROGRAM.js. Prints the milliseconds
// its benchmark() took and the checksum it answered, as driver.ls does for the script versions.
'use strict';
const path = require('path');
const { benchmark } = require(path.resolve(process.argv[2]));
const started = Date.now();
const checksum = benchmark();
console.log(Date.now() - started, checksum);
