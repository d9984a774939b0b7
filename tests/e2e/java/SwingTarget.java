// A Swing text area for the end-to-end tests: prints "text <content>" after
// every change of its text (Return written as \n, backslash as \\), and
// "focused" once the text area holds the focus.

import java.awt.event.FocusAdapter;
import java.awt.event.FocusEvent;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import javax.swing.JFrame;
import javax.swing.JTextArea;
import javax.swing.SwingUtilities;
import javax.swing.event.DocumentEvent;
import javax.swing.event.DocumentListener;

public class SwingTarget {
    private static final PrintStream out =
        new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

    private static void report(JTextArea area) {
        String text = area.getText().replace("\\", "\\\\").replace("\n", "\\n");
        out.println("text " + text);
    }

    public static void main(String[] args) {
        SwingUtilities.invokeLater(() -> {
            JFrame frame = new JFrame("Swing target");
            JTextArea area = new JTextArea(10, 40);
            area.getDocument().addDocumentListener(new DocumentListener() {
                public void insertUpdate(DocumentEvent e) { report(area); }
                public void removeUpdate(DocumentEvent e) { report(area); }
                public void changedUpdate(DocumentEvent e) { report(area); }
            });
            area.addFocusListener(new FocusAdapter() {
                public void focusGained(FocusEvent e) { out.println("focused"); }
            });
            frame.add(area);
            frame.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);
            frame.pack();
            frame.setVisible(true);
            area.requestFocusInWindow();
        });
    }
}
