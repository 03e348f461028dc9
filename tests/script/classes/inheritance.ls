// Classes: constructors, fields with initial values, methods, overriding, super calls, statics.
class Animal {
  public var name:String;
  protected var legs:int = 4;
  public static var count:int = 0;
  public function Animal(name:String) {
    this.name = name;
    count++;
  }
  public function describe():String {
    return name + " has " + legs + " legs and says " + sound();
  }
  public function sound():String { return "..."; }
}

class Bird extends Animal {
  public function Bird(name:String) {
    super(name);
    legs = 2;
  }
  override public function sound():String { return "tweet"; }
  override public function describe():String { return "bird: " + super.describe(); }
}

class Dog extends Animal {
  public function Dog() { super("dog"); }
  override public function sound():String { return "woof"; }
}

var animals:Array = [new Animal("thing"), new Bird("robin"), new Dog()];
for (var i:int = 0; i < animals.length; i++) trace(animals[i].describe());
trace(Animal.count);
var b:Animal = new Bird("jay");
trace(b is Bird, b is Animal, b is Dog, b as Dog, (b as Bird).name);
trace(b instanceof Animal, Animal.count);
