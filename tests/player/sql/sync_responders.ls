// A synchronous connection's commands given a Responder report to it and never throw; row changes are
// events on the connection before the statement's result while anyone listens for them; rows become
// objects of the statement's item class, a column the class cannot take leaving the others; script text
// may not end a transaction.
package {
  import lumio.data.SQLConnection;
  import lumio.data.SQLResult;
  import lumio.data.SQLStatement;
  import lumio.display.Sprite;
  import lumio.errors.SQLError;
  import lumio.events.SQLEvent;
  import lumio.events.SQLUpdateEvent;
  import lumio.net.Responder;

  public class sync_responders extends Sprite {
    private var db:SQLConnection = new SQLConnection();

    public function sync_responders() {
      db.open();
      var responder:Responder = new Responder(function(value:Object):void {
        trace("result", value is SQLEvent ? "event " + SQLEvent(value).type : value is SQLResult ? "SQLResult" : value);
      }, function(error:SQLError):void {
        trace("status", error.errorID, error.operation, error.details);
      });
      run("CREATE TABLE crew (name TEXT, rank INTEGER, extra TEXT)", responder);
      db.begin(null, responder);
      run("INSERT INTO crew VALUES ('Ada', 1, 'x')", responder);
      run("SELECT * FROM nowhere", responder);
      db.commit(responder);
      // Script text may not end the connection's transaction itself.
      db.begin();
      try {
        run("COMMIT");
      } catch (error:SQLError) {
        trace("thrown", error.errorID, error.operation, error.detailID, error.details);
      }
      trace("still in transaction", db.inTransaction);
      db.rollback(responder);

      var onUpdate:Function = function(event:SQLUpdateEvent):void { trace("row", event.type, event.table, event.rowID); };
      var onInsert:Function = function(event:SQLUpdateEvent):void { trace("row", event.type, event.table, event.rowID); };
      db.addEventListener(SQLUpdateEvent.UPDATE, onUpdate);
      db.addEventListener(SQLUpdateEvent.UPDATE, function(event:SQLUpdateEvent):void { trace("second listener"); });
      db.addEventListener(SQLUpdateEvent.INSERT, onInsert);
      db.addEventListener(SQLUpdateEvent.DELETE, onUpdate);
      var update:SQLStatement = run("UPDATE crew SET rank = 2");
      trace("update done", update.getResult().rowsAffected);
      db.removeEventListener(SQLUpdateEvent.UPDATE, onUpdate);
      run("UPDATE crew SET rank = 3");
      db.removeEventListener(SQLUpdateEvent.INSERT, onInsert);
      run("INSERT INTO crew VALUES ('Bo', 4, 'y')");
      run("DELETE FROM crew WHERE name = 'Bo'");

      var typed:SQLStatement = statement("SELECT name, rank, extra FROM crew");
      typed.itemClass = CrewMember;
      typed.execute();
      var member:CrewMember = typed.getResult().data[0];
      trace("item", member is CrewMember, member.name, member.rank);
      db.close(responder);
    }

    private function statement(sql:String):SQLStatement {
      var s:SQLStatement = new SQLStatement();
      s.sqlConnection = db;
      s.text = sql;
      return s;
    }

    private function run(sql:String, responder:Responder = null):SQLStatement {
      var s:SQLStatement = statement(sql);
      s.execute(-1, responder);
      return s;
    }
  }

  // A sealed row class: it has no property for the extra column.
  public class CrewMember {
    public var name:String;
    public var rank:int;
  }
}
