// Content of version 9 commits a transaction left open when its synchronous connection closes (later
// content rolls it back, the connection test), and a synchronous connection that is collected with an
// open transaction commits it too.
package {
  import lumio.data.SQLConnection;
  import lumio.data.SQLStatement;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.filesystem.File;

  public class open_transactions_v9 extends MovieClip {
    private var store:File = File.applicationStorageDirectory;
    private var frames:int = 0;
    // The connection left open, held until its rows have been counted once.
    private var held:SQLConnection;

    public function open_transactions_v9() {
      var closed:File = store.resolvePath("closed.db");
      var connection:SQLConnection = new SQLConnection();
      connection.open(closed);
      run(connection, "CREATE TABLE k (v)");
      connection.begin();
      run(connection, "INSERT INTO k VALUES (1)");
      connection.close();
      trace("after close in transaction", count(closed));

      // Held while its rows are counted, so that no collection can commit them first (under the
      // collector's stress switch one comes at every allocation); then reachable from nothing.
      held = leaveOpen();
      trace("before collection", count(store.resolvePath("collected.db")));
      held = null;
      addEventListener(Event.ENTER_FRAME, collect);
    }

    private function leaveOpen():SQLConnection {
      var connection:SQLConnection = new SQLConnection();
      connection.open(store.resolvePath("collected.db"));
      run(connection, "CREATE TABLE k (v)");
      connection.begin();
      run(connection, "INSERT INTO k VALUES (1)");
      run(connection, "INSERT INTO k VALUES (2)");
      return connection;
    }

    // Garbage on every frame brings collections (System.gc is not this content's to ask for); the rows
    // are counted until the collected connection's commit shows, or the frames run out.
    private function collect(event:Event):void {
      var garbage:Array = [];
      for (var i:int = 0; i < 100000; i++) garbage.push({n: i});
      var rows:int = count(store.resolvePath("collected.db"));
      if (rows == 0 && ++frames < 40) return;
      removeEventListener(Event.ENTER_FRAME, collect);
      trace("after collection", rows);
    }

    private function run(connection:SQLConnection, sql:String):SQLStatement {
      var statement:SQLStatement = new SQLStatement();
      statement.sqlConnection = connection;
      statement.text = sql;
      statement.execute();
      return statement;
    }

    private function count(file:File):int {
      var reader:SQLConnection = new SQLConnection();
      reader.open(file);
      var rows:int = run(reader, "SELECT count(*) AS c FROM k").getResult().data[0].c;
      reader.close();
      return rows;
    }
  }
}
