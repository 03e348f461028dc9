// lsc:no-strict: this test passes strings to the number functions on purpose.
// The global functions and constants.
trace(isNaN(NaN), isNaN(1), isNaN("x"), isFinite(1), isFinite(Infinity), isFinite(NaN));
trace(parseInt("42"), parseInt("0x1F"), parseInt("101", 2), parseInt("  -7px"), parseInt("z"));
trace(parseFloat("3.25abc"), parseFloat(".5"), parseFloat("-1e3"), parseFloat("x"));
trace(escape("a b&c"), unescape("a%20b"));
trace(encodeURIComponent("a b/c?d"), decodeURIComponent("a%20b%2Fc"));
trace(encodeURI("http://x.com/a b?q=1&r=2"), decodeURI("a%20b"));
trace(NaN, Infinity, -Infinity, undefined);
