trace(encodeURIComponent("a b/\u00fc"), encodeURI("http://x/a b?q=1#f"), decodeURI("%41%2F%20"), decodeURIComponent("%41%2F%20"));
trace(isNaN(undefined), isNaN(), isNaN(1), isFinite(1/0), isFinite(-2.5));
trace(parseInt("12px"), parseInt("ff", 16), parseInt("0x1A"), parseInt(), parseFloat("3.5e1x"), parseFloat());
trace(escape("a b+\u0100"), unescape("%u0041%42%"), escape(), unescape());
trace(isXMLName("a:b"), isXMLName("ab"), isXMLName("1a"), isXMLName(null), isXMLName());
trace(compatIssue(504525), compatIssue(1));
try { decodeURIComponent("%E0%A4%A"); } catch (e) { trace(e); }
try { encodeURIComponent("\uD800"); } catch (e) { trace(e); }
trace(decodeURI(null), encodeURI(undefined));
