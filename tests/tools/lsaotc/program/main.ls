import greeting.Greeter;
trace(new Greeter("world").greet(2));
throw new Error("the end");
