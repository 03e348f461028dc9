// The error classes. Every instance carries the native error layout (stack trace, id,
// message and name); the script half sets the message, id and name, and the prototypes
// carry the class names and the shared toString.
package {
  [native(cls="ErrorClass", instance="ErrorObject", methods="auto")]
  public dynamic class Error {
    public static const length:int = 1;

    public var message:*;
    public var name:*;
    private var _errorID:int;

    Error.prototype.name = "Error";
    Error.prototype.message = "Error";
    Error.prototype.toString = function():String {
      var error:Error = this;
      return error.message === "" ? error.name : error.name + ": " + error.message;
    };
    Object._setPropertyIsEnumerable(Error.prototype, "toString", false);

    public function Error(message:* = "", id:* = 0) {
      this.message = message;
      _errorID = id;
      name = Error.prototype.name;
    }

    public function get errorID():int { return _errorID; }

    public native function getStackTrace():String;

    public static native function getErrorMessage(index:int):String;

    // Throws an instance of `type` with the numbered message, "%1" to "%6" replaced by the
    // extra arguments (missing ones by the empty string).
    public static function throwError(type:Class, index:uint, ...rest):* {
      var text:String = getErrorMessage(index);
      var replaced:String = text.replace(new RegExp("%[0-9]", "g"), function(match:String, pos:int, whole:String):String {
        var argument:int = match.charCodeAt(1) - 49;
        return argument >= 0 && argument < 6 && argument < rest.length ? rest[argument] : "";
      });
      throw new type(replaced, index);
    }
  }

  [native(cls="DefinitionErrorClass", instance="DefinitionErrorObject", methods="auto")]
  public dynamic class DefinitionError extends Error {
    public static const length:int = 1;
    DefinitionError.prototype.name = "DefinitionError";

    public function DefinitionError(message:* = "", id:* = 0) {
      super(message, id);
      name = DefinitionError.prototype.name;
    }
  }

  [native(cls="EvalErrorClass", instance="EvalErrorObject", methods="auto")]
  public dynamic class EvalError extends Error {
    public static const length:int = 1;
    EvalError.prototype.name = "EvalError";

    public function EvalError(message:* = "", id:* = 0) {
      super(message, id);
      name = EvalError.prototype.name;
    }
  }

  [native(cls="RangeErrorClass", instance="RangeErrorObject", methods="auto")]
  public dynamic class RangeError extends Error {
    public static const length:int = 1;
    RangeError.prototype.name = "RangeError";

    public function RangeError(message:* = "", id:* = 0) {
      super(message, id);
      name = RangeError.prototype.name;
    }
  }

  [native(cls="ReferenceErrorClass", instance="ReferenceErrorObject", methods="auto")]
  public dynamic class ReferenceError extends Error {
    public static const length:int = 1;
    ReferenceError.prototype.name = "ReferenceError";

    public function ReferenceError(message:* = "", id:* = 0) {
      super(message, id);
      name = ReferenceError.prototype.name;
    }
  }

  [native(cls="SecurityErrorClass", instance="SecurityErrorObject", methods="auto")]
  public dynamic class SecurityError extends Error {
    public static const length:int = 1;
    SecurityError.prototype.name = "SecurityError";

    public function SecurityError(message:* = "", id:* = 0) {
      super(message, id);
      name = SecurityError.prototype.name;
    }
  }

  [native(cls="SyntaxErrorClass", instance="SyntaxErrorObject", methods="auto")]
  public dynamic class SyntaxError extends Error {
    public static const length:int = 1;
    SyntaxError.prototype.name = "SyntaxError";

    public function SyntaxError(message:* = "", id:* = 0) {
      super(message, id);
      name = SyntaxError.prototype.name;
    }
  }

  [native(cls="TypeErrorClass", instance="TypeErrorObject", methods="auto")]
  public dynamic class TypeError extends Error {
    public static const length:int = 1;
    TypeError.prototype.name = "TypeError";

    public function TypeError(message:* = "", id:* = 0) {
      super(message, id);
      name = TypeError.prototype.name;
    }
  }

  [native(cls="URIErrorClass", instance="URIErrorObject", methods="auto")]
  public dynamic class URIError extends Error {
    public static const length:int = 1;
    URIError.prototype.name = "URIError";

    public function URIError(message:* = "", id:* = 0) {
      super(message, id);
      name = URIError.prototype.name;
    }
  }

  [native(cls="VerifyErrorClass", instance="VerifyErrorObject", methods="auto")]
  public dynamic class VerifyError extends Error {
    public static const length:int = 1;
    VerifyError.prototype.name = "VerifyError";

    public function VerifyError(message:* = "", id:* = 0) {
      super(message, id);
      name = VerifyError.prototype.name;
    }
  }

  [native(cls="UninitializedErrorClass", instance="UninitializedErrorObject", methods="auto")]
  public dynamic class UninitializedError extends Error {
    public static const length:int = 1;
    UninitializedError.prototype.name = "UninitializedError";

    public function UninitializedError(message:* = "", id:* = 0) {
      super(message, id);
      name = UninitializedError.prototype.name;
    }
  }

  [native(cls="ArgumentErrorClass", instance="ArgumentErrorObject", methods="auto")]
  public dynamic class ArgumentError extends Error {
    public static const length:int = 1;
    ArgumentError.prototype.name = "ArgumentError";

    public function ArgumentError(message:* = "", id:* = 0) {
      super(message, id);
      name = ArgumentError.prototype.name;
    }
  }
}

package lumio.errors {
  public dynamic class IOError extends Error {
    public function IOError(message:String = "", id:int = 0) { super(message, id); }
  }
  public dynamic class EOFError extends IOError {
    public function EOFError(message:String = "", id:int = 0) { super(message, id); }
  }
  public dynamic class MemoryError extends Error {
    public function MemoryError(message:String = "", id:int = 0) { super(message, id); }
  }
  public dynamic class IllegalOperationError extends Error {
    public function IllegalOperationError(message:String = "", id:int = 0) { super(message, id); }
  }
}

import lumio.errors.IOError;
import lumio.errors.EOFError;
import lumio.errors.MemoryError;
import lumio.errors.IllegalOperationError;

IOError.prototype.name = "IOError";
MemoryError.prototype.name = "MemoryError";
EOFError.prototype.name = "EOFError";
IllegalOperationError.prototype.name = "IllegalOperationError";
